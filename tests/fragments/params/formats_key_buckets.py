FORMATS = {
    363: "iiO", 346: "iiO", 338: "iiO",
    364: "iiiiOO", 347: "iiiiOO",
    365: "iiO", 340: "iiO",
    366: "iiiiiOO",
    374: "iiiOOOii",
}
