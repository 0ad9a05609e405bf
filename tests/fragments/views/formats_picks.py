FORMATS = {
    176: "OOOiO",
    182: "OLO",
    181: "OLOO",
    173: "OOO",
    172: "OOOO",
    171: "OO",
}
