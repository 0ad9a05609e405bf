FORMATS = {
    369: "iiiiiiiipiiiiiiiiiiiiiiOOOiiiiOOOOO",
    368: "iiiiiiiiiiiiiOOOO",
    367: "iiiiiiiiiiiiOOO",
    353: "iiiiiiiiiiiiiiiiiiiiiOOOiiiOOOOO",
    352: "iiiiiiiiiiiiOOO",
}
