FORMATS = {
    78: "iOiiiiOOi", 80: "iiOOOOOiOOOOOiiOiOOO", 79: "OiiiiOOOOO",
    75: "iOiiiiOOi", 77: "iiOOOOOiOOOOOiiOiOOO", 76: "OOiiiiOOOOO",
    22: "iOOOO", 21: "Oi",
}
