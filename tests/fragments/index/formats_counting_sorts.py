FORMATS = {
    593: "OiO", 594: "Oi", 595: "OOiOO", 596: "Oi",
    637: "iLLOO", 604: "iOp",
    117: "OLOOO", 113: "OLOOO", 124: "LOO", 121: "OLO",
    125: "iO", 118: "iO", 114: "iO",
    122: "Oi", 119: "Oi", 115: "Oi",
    123: "OOLO", 126: "OOiOOO",
    127: "LiOOO", 128: "iLOOOOOOO",
    120: "OiOOOOOO", 116: "OiOOOOOO",
    129: "iiiOOO",
}
