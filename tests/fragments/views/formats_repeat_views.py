FORMATS = {
    224: "iiiiiOiiO",
    215: "iiiOOOO",
    214: "LiiiOOOO",
    216: "iiiiiiOOiiOO",
}
