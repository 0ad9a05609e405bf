FORMATS = {
    102: "OOO", 101: "OOO",
    315: "piiOiiiiOOOiiiiOO",
    335: "iiOiiO", 334: "Oii", 333: "iOii",
}
