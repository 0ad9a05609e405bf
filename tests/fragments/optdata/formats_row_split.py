FORMATS = {
    39: "iOOiOi", 31: "Oii", 26: "Oii", 34: "iOiiiO", 27: "iOiiiO", 36: "iiOiiiO", 28: "iiOiiiO",
    38: "iiiiiiOO", 30: "iiiiiiOO", 37: "iiiiiiOO", 29: "iiiiiiOO", 35: "iiOiOiiiOiiOO",
    41: "OiiiiiOOOO", 32: "OiiiiiOOOO", 33: "OiiOOOiOiiiOOOO",
}
