FORMATS = {
    623: "OOOOi", 616: "OOOOi",
    618: "OOOOiO",
    625: "OOOOiO",
    622: "Oi", 615: "Oi",
    624: "OiO", 617: "OiO",
    621: "Op", 614: "Op",
    620: "pOiL",
    603: "OpL",
    572: "OpiOppLO",
}
