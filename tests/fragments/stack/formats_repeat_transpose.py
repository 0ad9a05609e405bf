FORMATS = {
    425: "iiiiiiiipiiiiiiiiiiiOOOiiiiiiiOOO",
    422: "iiiiiiiiiiiiiOOOiiOOO",
    421: "iiiiiiiiiiiiiiiiiOOOiiiOOOO",
}
