FORMATS = {
    395: "iiiipiiiiiiiiiiOOOiiiiiiOOO",
    555: "iiiipiiiiiiiiiiOOOiiiiiiOOO",
    388: "ipiiiiiOOOiiiiOO",
    **{n: "iOiiO" for n in (568, 565, 550, 535, 530, 434, 397, 387, 381, 360)},
    **{n: "OiiiO" for n in (507, 503, 501)},
    380: "iiOiO",
    382: "iiOiO",
    383: "iiiOO",
    398: "piOiiO", 384: "piOiiO",
}
