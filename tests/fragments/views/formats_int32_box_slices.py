FORMATS = {
    322: "OOOiiOOOOOOO",
    320: "OOiOiOOOO",
    319: "OOOiiOOOO",
    260: "OOOiOOi",
    321: "iOO",
    317: "iOO",
    318: "iiO",
}
