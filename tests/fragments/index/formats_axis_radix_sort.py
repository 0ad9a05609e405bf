FORMATS = {
    # set A
    300: "Oi", 301: "iO", 302: "iOiOOO", 303: "iO", 304: "iOOOiOOO",
    # set B
    237: "Oi", 219: "Oi", 66: "Oi", 53: "Oi",
    241: "iOO", 220: "iOO",
    242: "iOiOOO", 221: "iOiOOO",
    243: "iOO", 222: "iOO",
    244: "OiOiOOOO", 223: "OiOiOOOO",
    240: "iOO", 218: "iOO",
    239: "iiO",
    # multi-index column pass
    67: "OiOiiOOO", 54: "OiOiiOOO",
}
