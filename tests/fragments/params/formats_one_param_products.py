FORMATS = {
    337: "iiiiiiiiiiiiiOpOOiiiiiiiiiiOOO",
    336: "iiiiiiiiiiOOiOOO",
}
