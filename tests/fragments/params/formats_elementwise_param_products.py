FORMATS = {
    # element-wise
    362: "iiiiiiiiiiiiiiiiOOOiiiOOOOO",
    361: "iiiiiiiiiiiiiiiiiiiiOOOiiiiOOOOO",
    358: "ipiiiiiiiiiOOO",
    # inner
    357: "iiiiiiiiiiiiiiiiOOOiOOOOO",
    356: "iiiiiiiiiiiiiiiiiiiOOOiiOOOOO",
    354: "ipiiiiiiiiOOO",
}
