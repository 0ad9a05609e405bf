FORMATS = {
    472: "iiiiiiiiiOiiiiiiiiiOOOiiiOOOOi",
    471: "iOi",
    470: "iiiiiiiiiiOOiiiiiiiiOOOiiiiOOOO",
    469: "iiiiiiOiiiiOO",
    468: "iiiiiiiiiiiOOOiiiiiiiiiOOOiiiiOOOO",
    467: "iiiiOOOiiiiiLiOOO",
}
