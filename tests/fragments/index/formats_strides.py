FORMATS = {
    306: "iOO", 257: "iOO", 180: "iOO", 175: "iOO",
    299: "iOO", 273: "iOO", 43: "iOO",
    576: "iOO", 574: "iOO",
    99: "iOO",
    62: "iOO", 49: "iOO",
}
