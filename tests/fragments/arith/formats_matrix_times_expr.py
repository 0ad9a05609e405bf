FORMATS = {
    481: "iiiiiiiiiOOOiiiiiiiOOOiiiiOOO",
    478: "iiipiOOiiiiiLO",
    480: "iiiiiiiiiiiOiiiiiiiOOOiiiiOOOO",
    479: "iiiiiiiiOOOiiiiiiOOOiiiiiOOOO",
    477: "iiiiipiOOiiiiiLiOOO",
    473: "iiiiiiiiiOiiiiiiiiOOOiiOOO",
}
