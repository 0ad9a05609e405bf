FORMATS = {
    287: "OOO", 286: "iiiOOOO", 285: "iOOOO", 284: "iOOOO", 282: "OOLOO", 283: "OOOOOOOOO",
    82: "OOpOpOOiiOi", 100: "OOOiO",
}
