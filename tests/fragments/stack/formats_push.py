FORMATS = {
    146: "OipiiiOOOiO",
    571: "iiiiOO",
    500: "iOOiiiiiO",
    601: "OiOOOOiiiiOOiO",
    403: "OiiiOOOii",
    400: "Oi",
    499: "iOpOOOiOOiiiiiL",
    401: "iOiO", 145: "iOOi", 570: "OOi",
    402: "piOiO",
}
