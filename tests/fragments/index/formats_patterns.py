FORMATS = {
    42: "pO", 40: "iOp",
    314: "iiO", 313: "LiO",
    111: "iiLO", 110: "iiLO",
    324: "iOOOOii", 323: "iOii", 316: "OOiO",
    331: "OO", 330: "OO", 329: "LOd", 328: "OOOO", 327: "OOOO", 326: "OOO", 325: "OOi",
    105: "LOLOOO", 104: "LOLOOO",
}
