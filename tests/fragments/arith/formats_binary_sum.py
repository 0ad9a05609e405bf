FORMATS = {
    508: "iiiiiiiiddiiiiiiiiiiiiOOOiiiiiiOOO",
    506: "iiiiiO",
    504: "iiiiiiiiiiiiddiiiiiiiiiiiiiOOOiiiiOOO",
    502: "iiiiiiiiiiddiiiiiiiiiiOOOiiiiOOO",
}
