FORMATS = {
    112: "OOO",
    109: "iOL", 107: "iOL", 106: "iOL",
    108: "OOiOO",
}
