FORMATS = {
    134: "OOiOOOOOOiiOOOO", 25: "OOOOOiiOOOiiOOO",
    290: "OOOiOiiOO", 289: "Oii",
}
