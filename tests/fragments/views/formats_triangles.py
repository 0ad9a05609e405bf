FORMATS = {
    163: "iiiiiO",
    164: "OiiiiiiOOiiiiOiiiiiO",
    159: "OiiiiiiO",
    151: "OiiiiOi",
    267: "OiOOOp",
    201: "iiiiiOOiiii",
}
