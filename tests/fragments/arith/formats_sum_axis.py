FORMATS = {
    537: "iiiiiiiiiiiiiiiiOOOiiiiiOOO",
    526: "iiiiiiiiOOO",
    529: "iiiiLLiiiOO",
    532: "iiiiiiiiiiiiiiiiiiOOOiiiiiiOOOO",
}
