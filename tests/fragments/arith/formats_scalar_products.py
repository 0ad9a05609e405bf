FORMATS = {
    464: "iiiiiiiOOOiiiiiiiiOOOiiiOOO",
    463: "diiiipiiiiiiiiiiOOOiiiiiiOOO",
    462: "iiiipOOiiiiiiiiOOOiiiiiiiiOOO",
    460: "ipOiiiiiiiOO",
    461: "iLiO", 359: "iLiO", 355: "iLiO",
}
