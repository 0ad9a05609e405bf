FORMATS = {
    378: "iiiiiiiiiiiiiiiiiiiOOOiiiiOOOOOii",
    375: "iiiiiiiiiiiOOOOii",
    373: "iiiiiiiiiiiiiiiiiiOOOiiiOOOOOi",
    371: "iiiiiiiiiOOi",
    370: "iiiiiiiiiiiiiiiiiiiOOOiOOOO",
}
