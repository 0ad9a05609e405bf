FORMATS = {
    391: "iiiiOOiO",
    392: "iiiiiiOO",
    396: "iiiiiiiiOOOO",
    399: "iiiiiiiiiiiiiiiOOOiiiOOOO",
    393: "piiiOO",
    394: "iiiipiiOO",
    390: "iiiO",
}
