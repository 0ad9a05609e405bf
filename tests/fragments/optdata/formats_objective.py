FORMATS = {46: "iiiiO", 48: "OOOiiiOOOOOO", 47: "OiiiOOO"}
