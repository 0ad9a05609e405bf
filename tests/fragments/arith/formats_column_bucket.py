FORMATS = {466: "iiiiiiOO", 450: "iiOOii", 476: "iiiiiOO"}
