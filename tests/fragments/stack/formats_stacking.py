FORMATS = {
    438: "OOOOOiOiOOOiiiiOOOiiiiOOOOO",
    435: "OOOOiOiiOOpOiiiiOOOiiOOO",
    440: "OiOiOOiOiiiOOO",
    441: "iOiiiiiOOi",
    442: "OOOOiOOpOiiiiOOOiiiiiiiiOOOOO",
    444: "iOO", 443: "iOO", 426: "iOO",
    439: "iOii", 437: "iiiiO", 436: "iiiO",
    432: "iOi", 431: "OiO",
    429: "iOOOpiii", 428: "iiiiOO",
    427: "piOpiiOiOO",
}
