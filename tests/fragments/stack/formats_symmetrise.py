FORMATS = {
    569: "iiiiiOiiiiiiiiiOOOiiiOOOO",
    567: "iOiiiiOO",
    566: "iiiiiiiiiiiiiiiiiOOOiiiiiOOOOOi",
    564: "iiiiiiiiiOOOOi",
    563: "OiiOOOi",
    562: "iOiOiOiOOi",
    561: "iiO", 525: "iiO",
}
