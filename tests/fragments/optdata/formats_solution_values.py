FORMATS = {
    133: "iOiOOO", 132: "iOiOOO", 131: "iOiOO", 130: "iOiOOO", 24: "iOOO", 23: "iOOO",
    19: "OiOiOO", 17: "iOiOO", 18: "iOiOO", 20: "OOOiOiOOOO", 16: "OOOOOiOiOO", 15: "OOOOOiOiOO",
}
