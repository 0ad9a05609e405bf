FORMATS = {
    457: "iiiiiiiiiOOOiiiiiiiiiOOOiiiiOOOiO",
    456: "iiOOiiiiiiiOOiiO",
    455: "iiiiiiOOOiiiiiiiOOOiiiiiOOO",
    454: "iiiOOiiiiiO",
    452: "iiiiiiipiiOOOiiiiiiiiiOOOiiiiOOOOi",
    451: "iipiiOOiiiiiiiOOOi",
}
