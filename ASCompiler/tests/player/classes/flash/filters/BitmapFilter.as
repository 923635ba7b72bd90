intrinsic class flash.filters.BitmapFilter {
    function clone():BitmapFilter;
}
