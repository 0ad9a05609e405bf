FORMATS = {
    542: "LiiOi", 541: "LiOii", 540: "LiOi", 505: "iiLO",
    **{n: "iiiiO" for n in (534, 528, 433, 424)},
    **{n: "iiiO" for n in (533, 527, 430, 423)},
    524: "iiiO",
    386: "ipiiO",
    538: "iOO", 539: "iOO", 536: "iiOiiO", 531: "iiOiiO",
    514: "Oii", 515: "iiiO", 488: "iOi", 518: "Oii", 519: "iiiO", 522: "Oii",
}
