FORMATS = {
    639: "iOO", 645: "iiOO", 644: "iOi", 643: "iiOi", 642: "iOiiO", 641: "iOiiO", 640: "iiiiOiiO",
}
