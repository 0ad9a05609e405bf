FORMATS = {
    379: "iiOiOiiiOiiOiiiOiOiOiiiiOO",
    385: "iiiiiiOOiiO",
    389: "iiipiiiiiiiiOpOOiiiiOOOiiiOO",
}
