FORMATS = {
    # shapes and their extension with 1
    228: "iOi", 250: "iiO", 252: "iOO", 225: "OO", 226: "iOO", 229: "iOO", 291: "iOO",
    230: "iiO", 213: "iiO",
    # sizes, offsets and compatibility
    293: "ipiOiiOO", 292: "ipOO", 231: "iiOO", 233: "iiO", 251: "iOi", 227: "iOi",
    234: "iiO", 232: "iiO", 236: "iOO",
    # remapping the stacked pattern
    238: "iiiiOOOO", 297: "iLiOiOiiLO", 235: "iiLOO",
}
