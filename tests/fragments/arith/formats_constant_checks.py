FORMATS = {
    498: "pOO", 497: "piiOO", 496: "iiOOp", 475: "piOO", 474: "piiiOO",
    482: "ppiiiOO", 465: "ppiiiOO", 458: "ppiiiOO", 453: "ppiiiOO",
    459: "ppOL", 445: "ppLO",
}
