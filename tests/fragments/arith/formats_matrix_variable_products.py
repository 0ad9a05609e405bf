FORMATS = {
    495: "OiOOiiOOOiiiiO",
    493: "iOiii",
    492: "iiOOiiiiiiiiOOii",
    494: "OiiOiiiiOOOiiiiOOi",
    489: "iiiiOOiOii",
    485: "iiiOiiO",
    490: "iiOiiiiOii",
    491: "OiiOiiiiOOOiiiOOii",
    486: "OiiiO",
    487: "iiOiOOiiiiOOOiiiOOii",
    483: "iiOiii",
    484: "OiiiiOOOiiiiOi",
}
