FORMATS = {
    638: "iOOOO", 636: "iOOOOOO", 635: "iO", 634: "iiLpOO", 633: "iiiOO", 632: "OiiOii",
    631: "iiiOO", 630: "iiiOO", 629: "OiiiOOO", 580: "iiOOOO", 579: "iiOOOO", 578: "iiOOOO",
    626: "LLOiiOO", 610: "OdiO", 609: "OdiO",
}
