FORMATS = {
    # sizes, int64 seed
    619: "OL", 611: "OL", 288: "OL", 281: "OL",
    268: "OL", 249: "OL", 167: "OL",
    280: "LO", 279: "LO", 278: "LO", 276: "LO",
    602: "iOL", 295: "iLO", 84: "iLO",
    296: "iLiO", 86: "iLiO", 85: "iiLO",
    # sizes, int seed
    277: "Oi", 262: "Oi", 261: "Oi", 193: "Oi",
    573: "iO", 592: "iOi", 206: "iOi",
    254: "iiO", 255: "iiiO", 83: "iiiiO", 81: "iiOi", 45: "iOi",
    # block views
    263: "iOO", 264: "iiOO", 265: "iOiO",
    # sums
    628: "iOi", 627: "iOi", 294: "Oi", 253: "iiOO",
    # extrema and counts
    587: "iiiO", 298: "iiO", 65: "iiO", 52: "iiO", 581: "Oi",
    # pads and copies
    600: "iiO", 598: "iiO", 589: "iOO", 591: "iiOO",
    599: "iOO", 597: "iOO", 588: "OO", 590: "iOO",
    97: "OiO", 60: "OiO", 90: "iOO", 72: "iOO",
    # axis cuts
    98: "OiiO", 61: "OiiO", 91: "iiOO", 73: "iiOO", 92: "iOiO", 74: "iOiO",
}
