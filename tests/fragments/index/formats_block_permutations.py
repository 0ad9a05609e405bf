FORMATS = {103: "iiiOOO", 96: "iiiiOiOO", 59: "iiiOiO"}
