FORMATS = {
    196: "OOO", 195: "OOO", 194: "OOO",
    192: "OOiO", 191: "iOi", 189: "OOi", 188: "OiOiO",
    203: "OO", 202: "OO", 197: "OO",
    169: "OOOO", 168: "OOOO",
    190: "iO", 63: "iO", 50: "iO", 0: "iO",
}
