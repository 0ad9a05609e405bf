FORMATS = {
    523: "pOOOOiOOOOiiiiOOOiiiOOOOO",
    512: "piOOOiiiOO",
    511: "piOOii",
    517: "pOiOOOOiOiO",
    516: "pOiOOOOiOOOiO",
    521: "pOOOOiOOOOiiiiOOOiiOOOOiO",
    520: "pOOOOiOOOOiiiiOOOiiOOOOOiO",
    510: "piO",
    509: "iOpOO",
    513: "OOiOO",
}
