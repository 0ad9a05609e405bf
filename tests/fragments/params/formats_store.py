FORMATS = {
    135: "iiiiiiO", 136: "iiiiOiiOOOO", 137: "OiOiiOiipOOiOOOOO",
    139: "iiOOO", 138: "iOOOOi", 144: "iOiOOO",
    143: "iii", 142: "iii", 141: "ii", 140: "ii",
}
