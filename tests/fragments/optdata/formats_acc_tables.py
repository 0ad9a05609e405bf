FORMATS = {
    4: "OOOOOOOii", 10: "iOO", 9: "OiiOOO", 2: "OOOiiOi", 1: "OOOiiOiO",
    14: "OiO", 12: "OiO", 13: "iO", 11: "iO", 3: "Oi", 6: "iO", 5: "iO",
}
