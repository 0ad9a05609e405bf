FORMATS = {
    417: "OiOiiO",
    420: "iiiOOiiiiiiiiiiOOOiiiOOOO",
    418: "OOiiiiOOOO",
    419: "iiiiiiiiiiiOiiiiOOOiiiOOOO",
}
