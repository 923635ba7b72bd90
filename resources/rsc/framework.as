// Minimal gallery framework: shows the first picture in the photo holder.
stop();
var FCurrent:Number = 0;
if (FImgNum > 0) {
    if (FImageSavedInSWF) {
        PBASE.img.attachMovie("LnkPhoto0", "pic", 1);
    } else {
        PBASE.img.loadMovie(BaseURL + "photo/" + FImgName[0]);
    }
}
