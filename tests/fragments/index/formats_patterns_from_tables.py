FORMATS = {
    64: "piOOOO", 51: "piOOOO",
    68: "OOiiOO", 55: "OOiiOO",
    44: "iiOOO",
}
