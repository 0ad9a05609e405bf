FORMATS = {
    405: "OiOp",
    406: "OiOO",
    407: "OLp",
    404: "pOL",
    408: "iOiiiiO",
    409: "iiiiiOiiiiiiiOOOiiiOOO",
    410: "iOiiiiiiiOOO",
    411: "iiiiiOiiiiiiiOOOiiiiOOOO",
}
